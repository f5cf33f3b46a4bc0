#include "gl/FrameStats.h"

int64_t FrameStats::drawCalls = 0;
int64_t FrameStats::drawCallsByKind[FrameStats::nbDrawKinds] = {};
FrameStats::DrawKind FrameStats::currentKind = FrameStats::DrawKind::other;
int64_t FrameStats::vertices = 0;
int FrameStats::regionsDrawn = 0;
int FrameStats::regionsBuilt = 0;
int64_t FrameStats::scriptMicros = 0;
int64_t FrameStats::sceneMicros = 0;
