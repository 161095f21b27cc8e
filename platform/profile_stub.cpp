// Temporary: the profile reader and writer are being written.
#include "platform.h"
DWORD GetPrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR d, LPSTR b, DWORD c, LPCSTR) {
    lstrcpynA(b, d ? d : "", (int)c);
    return (DWORD)lstrlenA(b);
}
UINT GetPrivateProfileIntA(LPCSTR, LPCSTR, INT d, LPCSTR) {
    return (UINT)d;
}
BOOL WritePrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPCSTR) {
    return FALSE;
}
