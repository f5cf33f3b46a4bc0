// FrameFloor: what the window's frame costs before anything of the game is drawn, and what
// a window-sized layer of fragments costs in each of the states the world's passes use.
// Depends on: a current GL context (the game's window, as the game manager opened it),
// freeglut for the swap; used by live_bench --floor.
//
// Each case runs a few unmeasured frames and then `frames` measured ones: wall-clock and
// CPU time of the whole process (the driver's threads included) per frame, median. A frame
// is the case's clear and layers, then the buffer swap (which resolves the multisampled
// back buffer and copies it to the window), unless the case says "finish" (glFinish in
// place of the swap: the same work without the resolve and the copy).
//
// The layers are full-window quads at one depth, drawn 8 times over each other;
// a layer's cost is the case's time less the empty frame's, divided by the layers.
#pragma once

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace frame_floor {

inline double nowMs(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Timing {
    double wallMs, cpuMs;
    double fragments;  // fragment shader runs per window pixel in the last frame, -1: not counted
};

// Runs body then the swap (or glFinish), frames times after a few frames of warm-up.
inline Timing timeFrames(const std::function<void()>& body, bool swap, int frames)
{
    std::vector<double> wall, cpu;
    bool counts = GLEW_ARB_pipeline_statistics_query || GLEW_VERSION_4_6;
    GLuint query = 0;
    if (counts)
        glGenQueries(1, &query);
    for (int i = -5; i < frames; i++) {
        double w = nowMs(CLOCK_MONOTONIC), c = nowMs(CLOCK_PROCESS_CPUTIME_ID);
        bool counted = counts && i == frames - 1;
        if (counted)
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
        body();
        if (swap)
            glutSwapBuffers();
        else
            glFinish();
        if (counted)  // the swap's resolve counted too
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        if (i >= 0) {
            wall.push_back(nowMs(CLOCK_MONOTONIC) - w);
            cpu.push_back(nowMs(CLOCK_PROCESS_CPUTIME_ID) - c);
        }
    }
    double fragments = -1;
    if (counts) {
        GLuint n = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &n);
        GLint viewport[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        fragments = n / std::max(1.0, (double)viewport[2] * viewport[3]);
        glDeleteQueries(1, &query);
    }
    return {median(wall), median(cpu), fragments};
}

// A 256 x 256 RGB texture of noise with its mipmaps, as the game uploads a cube face.
inline GLuint makeNoiseTexture()
{
    std::vector<unsigned char> pixels(256 * 256 * 3);
    unsigned int seed = 12345;
    for (unsigned char& p : pixels) {
        seed = seed * 1103515245u + 12345u;
        p = (unsigned char)(seed >> 24);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, 256, 256, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return texture;
}

// One full-window quad at depth 0 (z), the texture repeated 4 x 3 times across it.
inline void drawLayer(float z)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex3f(-1, -1, z);
    glTexCoord2f(4, 0), glVertex3f(1, -1, z);
    glTexCoord2f(4, 3), glVertex3f(1, 1, z);
    glTexCoord2f(0, 3), glVertex3f(-1, 1, z);
    glEnd();
}

struct LayerState {
    const char* name;
    bool texture, fog, fogNicest, blend, alphaTest, smooth, hidden;
    GLint textureEnv, magFilter;
};

// The multisample resolve alone: a 4-sample frame buffer of the window's size cleared and
// blitted into a single-sample one, as the swap resolves the window's back buffer.
inline Timing timeResolve(int width, int height, int frames)
{
    GLuint buffers[3] = {0, 0, 0}, fbos[2] = {0, 0};
    glGenRenderbuffers(3, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT32F, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(2, fbos);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, fbos[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[2]);
    Timing t = timeFrames(
        [&]() {
            glBindFramebuffer(GL_FRAMEBUFFER, fbos[0]);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbos[0]);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbos[1]);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        },
        false, frames);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, buffers);
    return t;
}

// Prints the floor table to out and leaves the GL state as it found it.
inline void run(FILE* out, int frames)
{
    GLint samples = 0, depthBits = 0, stencilBits = 0, accumBits = 0, auxBuffers = 0, alphaBits = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_ACCUM_RED_BITS, &accumBits);
    glGetIntegerv(GL_AUX_BUFFERS, &auxBuffers);
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    std::fprintf(out, "floor: %s; %d samples, depth %d, stencil %d, accum red %d, alpha %d, aux buffers %d\n",
                 (const char*)glGetString(GL_RENDERER), samples, depthBits, stencilBits, accumBits, alphaBits,
                 auxBuffers);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glColor4f(1, 1, 1, 1);
    glClearColor(0.3f, 0.5f, 0.8f, 1.f);

    std::fprintf(out, "%-44s %8s %8s %9s\n", "empty frame", "wall_ms", "cpu_ms", "frags/px");
    struct Empty {
        const char* name;
        GLbitfield clear;
        bool swap;
    };
    const Empty empties[] = {
        {"swap alone", 0, true},
        {"clear colour + depth, swap (the game's)", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true},
        {"clear colour, swap", GL_COLOR_BUFFER_BIT, true},
        {"clear depth, swap", GL_DEPTH_BUFFER_BIT, true},
        {"clear colour + depth + stencil, swap",
         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, true},
        {"clear colour + depth, finish (no swap)", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false},
        {"finish alone (no swap)", 0, false},
    };
    double emptyWall = 0, emptyCpu = 0;
    for (const Empty& e : empties) {
        GLbitfield clear = e.clear;
        Timing t = timeFrames([clear]() { if (clear != 0) glClear(clear); }, e.swap, frames);
        std::fprintf(out, "%-44s %8.2f %8.2f %9.2f\n", e.name, t.wallMs, t.cpuMs, t.fragments);
        if (e.swap && clear == (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)) {
            emptyWall = t.wallMs;
            emptyCpu = t.cpuMs;
        }
    }
    // The same with multisampled rasterization switched off (the buffers stay multisampled).
    glDisable(GL_MULTISAMPLE);
    Timing single = timeFrames([]() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }, true, frames);
    std::fprintf(out, "%-44s %8.2f %8.2f %9.2f\n", "clear colour + depth, swap, GL_MULTISAMPLE off",
                 single.wallMs, single.cpuMs, single.fragments);
    glEnable(GL_MULTISAMPLE);
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (GLEW_VERSION_3_0) {
        Timing resolve = timeResolve(viewport[2], viewport[3], frames);
        std::fprintf(out, "%-44s %8.2f %8.2f %9.2f\n", "own 4-sample buffer: clear, resolve, finish", resolve.wallMs,
                     resolve.cpuMs, resolve.fragments);
    }

    const int nbLayers = 8;
    GLuint texture = makeNoiseTexture();
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, -1.f);
    glFogf(GL_FOG_END, 4.f);
    const GLfloat fogColour[4] = {1, 1, 1, 1};
    glFogfv(GL_FOG_COLOR, fogColour);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0.1f);
    const LayerState layers[] = {
        {"colour only", false, false, false, false, false, false, false, GL_MODULATE, GL_LINEAR},
        {"texture", true, false, false, false, false, false, false, GL_MODULATE, GL_LINEAR},
        {"texture, replace (no colour)", true, false, false, false, false, false, false, GL_REPLACE, GL_LINEAR},
        {"texture, nearest magnification", true, false, false, false, false, false, false, GL_MODULATE, GL_NEAREST},
        {"texture, fog (hint nicest)", true, true, true, false, false, false, false, GL_MODULATE, GL_LINEAR},
        {"texture, fog (hint fastest)", true, true, false, false, false, false, false, GL_MODULATE, GL_LINEAR},
        {"texture, blend", true, false, false, true, false, false, false, GL_MODULATE, GL_LINEAR},
        {"texture, alpha test", true, false, false, false, true, false, false, GL_MODULATE, GL_LINEAR},
        {"texture, fog, blend, alpha test", true, true, true, true, true, false, false, GL_MODULATE, GL_LINEAR},
        {"texture, fog, point/line/polygon smooth", true, true, true, false, false, true, false, GL_MODULATE,
         GL_LINEAR},
        {"colour only, hidden (depth test fails)", false, false, false, false, false, false, true, GL_MODULATE,
         GL_LINEAR},
        {"texture, fog, hidden (depth test fails)", true, true, true, false, false, false, true, GL_MODULATE,
         GL_LINEAR},
        {"texture, fog, alpha test, hidden", true, true, true, false, true, false, true, GL_MODULATE, GL_LINEAR},
    };
    std::fprintf(out, "%-44s %8s %8s %9s  (per window-sized layer, the empty frame taken off)\n", "layer",
                 "wall_ms", "cpu_ms", "frags/px");
    double plainWall = 0, plainCpu = 0;
    for (const LayerState& s : layers) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.magFilter);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.textureEnv);
        (s.texture ? glEnable : glDisable)(GL_TEXTURE_2D);
        (s.fog ? glEnable : glDisable)(GL_FOG);
        glHint(GL_FOG_HINT, s.fogNicest ? GL_NICEST : GL_FASTEST);
        (s.blend ? glEnable : glDisable)(GL_BLEND);
        (s.alphaTest ? glEnable : glDisable)(GL_ALPHA_TEST);
        (s.smooth ? glEnable : glDisable)(GL_POINT_SMOOTH);
        (s.smooth ? glEnable : glDisable)(GL_LINE_SMOOTH);
        (s.smooth ? glEnable : glDisable)(GL_POLYGON_SMOOTH);
        bool hidden = s.hidden;
        Timing t = timeFrames(
            [hidden]() {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                if (hidden) {  // a near layer first, then the measured ones behind it
                    glPushAttrib(GL_ENABLE_BIT);
                    glDisable(GL_TEXTURE_2D);
                    glDisable(GL_FOG);
                    drawLayer(-0.5f);
                    glPopAttrib();
                }
                for (int i = 0; i < nbLayers; i++)
                    drawLayer(0.f);
            },
            true, frames);
        double layersWall = t.wallMs - emptyWall, layersCpu = t.cpuMs - emptyCpu;
        if (hidden) {  // the near layer is a plain colour one, measured first
            layersWall -= plainWall;
            layersCpu -= plainCpu;
        }
        if (&s == &layers[0]) {
            plainWall = layersWall / nbLayers;
            plainCpu = layersCpu / nbLayers;
        }
        std::fprintf(out, "%-44s %8.2f %8.2f %9.2f\n", s.name, layersWall / nbLayers, layersCpu / nbLayers,
                     t.fragments);
    }
    glDeleteTextures(1, &texture);

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

}  // namespace frame_floor
