#pragma once
// The tools' UTF-8 conversions, by the names the checker's files use.

#include "tools/front/Utf8.h"

namespace velkast::check {

using front::FromUtf8;
using front::ToUtf8;

}  // namespace velkast::check
