// The question bank compiled into the binary (generated from data/questions.json).
#pragma once

#include <string_view>

namespace kestrand {
std::string_view builtInBankJson();
}
