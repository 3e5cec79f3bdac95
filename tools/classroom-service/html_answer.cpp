#include "tools/classroom-service/html_answer.h"

#include <cstdio>
#include <utility>

#include "tools/classroom-service/classroom_service.h"

namespace classroom {

Answer Html(std::string body) {
    Answer answer;
    answer.body = std::move(body);
    answer.contentType = "text/html; charset=utf-8";
    return answer;
}

std::string HtmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string ScriptString(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\'' || c == '\\' || c == '<' || c == '\n' || c == '\r') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::string RawQuery(const ReceivedRequest& request) {
    size_t question = request.target.find('?');
    return question == std::string::npos ? std::string() : request.target.substr(question + 1);
}

}  // namespace classroom
