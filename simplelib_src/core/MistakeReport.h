// MistakeReport: the fatal report of a mistake in what the user gave the engine (a wrong
// call in the game's script), told apart from a fault of the engine.
//
// It ends the process like fatalError (core/FatalError: the cleanups, the "Problem" box,
// "ERROR : " on standard error, exit code 1; a fuzzing build throws), and its report holds
// the same lines (date, file, line, time, program version, condition, message, the lines
// the program adds), but it opens with the heading the caller gives (what was wrong, where
// in the user's file) instead of the crash preamble that asks to contact the developers.
// Implemented in FatalError.cpp, beside the crash report whose steps it shares.
//
// Depends on: core/FatalError.
#pragma once

#include <string>

[[noreturn]] void fatalMistake(const std::string& heading, const char* date, const char* file, const char* condition,
                               int line, const char* time, const char* message);

// The text of that report without showing it (used by fatalMistake; visible for tests).
std::string buildMistakeReport(const std::string& heading, const char* date, const char* file,
                               const char* condition, int line, const char* time, const char* message);
