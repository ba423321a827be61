#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "platform/headless.h"
void PlatformUseHeadless(const char* audioDriver) {}
void PlatformSetClock(ClockSource source) {}
void PlatformFailSetTimer(int count) {}
HRAWINPUT PlatformMakeRawInput(const void* packet, UINT size) { return {};}
PresentedFrame PlatformLastPresentedFrame() { return {};}
