// Answers that sites send instead of an article when they want a browser to prove itself.
#pragma once

#include <string_view>

namespace clip2md {

// Whether a downloaded answer has the shape of a known verification answer: a JSON error whose
// code is one of Zhihu's "unusual network" codes (40362, 40352); a page with WeChat's
// environment check ("当前环境异常" and "完成验证后即可继续访问"); or a short page whose script
// sets a cookie and reloads, as CSDN's challenge does. Only meaningful for an answer that held
// no article: an article may quote any of these.
bool looks_like_verification(std::string_view answer);

}  // namespace clip2md
