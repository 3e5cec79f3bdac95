// Small helpers for the service's HTML pages.
#pragma once

#include <string>

namespace classroom {

struct Answer;
struct ReceivedRequest;

// A UTF-8 HTML page.
Answer Html(std::string body);
// Text inside an HTML element or a double-quoted attribute.
std::string HtmlText(const std::string& text);
// Text inside a single-quoted script string (also safe inside a <script> element).
std::string ScriptString(const std::string& text);
// The query of a request as it was sent.
std::string RawQuery(const ReceivedRequest& request);

}  // namespace classroom
