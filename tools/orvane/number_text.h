// The tool's one text of a floating-point number, the same in tables and in JSON.
#ifndef ORVANE_TOOL_NUMBER_TEXT_H
#define ORVANE_TOOL_NUMBER_TEXT_H

#include <string>

namespace tool {

// The fewest significant digits that read back as the same float, written out in full for
// 1e-6 <= |value| < 1e21 ("1000000", "0.0025") and with an exponent beyond ("1e+21",
// "1.5e-7"); "nan", "inf" and "-inf" for the values without digits.
std::string FloatText(float value);

// The same for a double: its fewest digits that read back as the same double, laid out alike.
std::string DoubleText(double value);

// The double nearest FloatText(value), which DoubleText writes as FloatText(value): the value
// a JSON tree holds for a float.
double FloatAsDouble(float value);

} // namespace tool

#endif
