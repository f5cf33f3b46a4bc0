/*
 * reset assigns a freshly built state, restoring every field's initial value.
 */
#include "script/ScriptHostState.h"

void ScriptHostState::reset()
{
    *this = ScriptHostState();
}
