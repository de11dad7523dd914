#pragma once
// What the request layers may write to the log of a body: JSON texts with the values of credential
// and contact keys (tokens, codes, passwords, e-mail) replaced by "***", at any depth. Other
// texts are returned as they are.
#include <string>
#include <string_view>

namespace flasko {

std::string RedactedForLog(std::string_view body);

}  // namespace flasko
