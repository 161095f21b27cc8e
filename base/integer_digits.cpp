// The tables of the integer digit texts: two-digit decimal texts and the powers of ten.
#include "base/integer_digits.h"

// The two digits of n start at index 2 * n: 42 is read from indexes 84 and 85. The 200 digits and
// the terminating zero fill all 201 elements.
const char kDecimalPairs[201] = "00010203040506070809"
                                "10111213141516171819"
                                "20212223242526272829"
                                "30313233343536373839"
                                "40414243444546474849"
                                "50515253545556575859"
                                "60616263646566676869"
                                "70717273747576777879"
                                "80818283848586878889"
                                "90919293949596979899";

// Entry i is 10^i. DecimalDigitCount never indexes beyond 9, since 32 bits give (32 * 1233) >> 12
// = 9.
const uint32_t kPowersOfTenBelow2e32[10] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};
