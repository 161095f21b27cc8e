/*
 * Refuses each profile write, touching neither the file nor the last error.
 */
#include "platform.h"
BOOL WritePrivateProfileStringA(LPCSTR, LPCSTR, LPCSTR, LPCSTR) {
    return FALSE;
}
