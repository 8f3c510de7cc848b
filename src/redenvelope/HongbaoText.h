#pragma once
// The windows' number texts, in the forms their labels are designed for.
#include <string>

namespace ss::HongbaoStarter {

// Two decimals always ("8.88元", "0.00元").
std::string YuanTwoDecimals(double yuan);
// At most two decimals, trailing zeros dropped ("30", "8.8").
std::string UpToTwoDecimals(double value);

}  // namespace ss::HongbaoStarter
