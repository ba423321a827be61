/*
 * Answers the waveOut calls with 0, which is MMSYSERR_NOERROR, without playing anything.
 * waveOutOpen leaves *device unwritten, and waveOutWrite neither sets WHDR_DONE nor runs a
 * callback, so a caller waiting for a finished buffer never sees one.
 */
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "platform/wave.h"
MMRESULT waveOutOpen(HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                     DWORD_PTR instance, DWORD flags) { return {};}
MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) { return {};}
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, UINT size) { return {};}
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, UINT size) { return {};}
MMRESULT waveOutReset(HWAVEOUT device) { return {};}
MMRESULT waveOutPause(HWAVEOUT device) { return {};}
MMRESULT waveOutRestart(HWAVEOUT device) { return {};}
MMRESULT waveOutClose(HWAVEOUT device) { return {};}
