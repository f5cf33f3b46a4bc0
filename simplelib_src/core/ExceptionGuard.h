// ExceptionGuard: no exception ends the program without the fatal report.
//
// The engine reports failures through the fatal report (core/FatalError), never by
// throwing; what can still throw is the standard library (an allocation that fails, a
// string built from a null pointer) and code the engine calls. runReportingExceptions
// runs the program's body and turns any exception that leaves it into the fatal report
// (exit code 1). The terminate handler it installs does the same for an exception that
// cannot reach that point: one thrown through a noexcept function or through the frames
// of a C library such as the script interpreter.
//
// Depends on: core/FatalError.
#pragma once

#include <functional>

// Installs the terminate handler, runs the body and returns its result.
int runReportingExceptions(const std::function<int()>& body);
