#pragma once
// Marks of the program's start, for the start-up benchmark's figures phase
// by phase. Only the benchmark's build of the program records them
// (STARTUP_PROBE, bench/startup/startup_probe.cpp); in every other build
// they are nothing.
#ifdef STARTUP_PROBE
// The phase named has just ended.
void MarkStartupPhase(const char* endedPhase);
#else
inline void MarkStartupPhase(const char*) {}
#endif
