#include "browser/course_url.h"

#include <QUrl>
#include <cctype>
#include <cstdlib>

#include "common/process_objects.h"
#include "platform/sys/text_convert.h"

std::optional<InterceptJob> ClassifyInterceptUrl(int mode, const std::string& address) {
    if (address.empty()) {
        return std::nullopt;
    }
    InterceptJob job{mode, address, {}};
    if (mode == 1) {
        if (address.find(kCourseStartMarker) != std::string::npos) {
            job.key = kCourseStartMarker;
        } else if (address.find(kCloudFileMarker) != std::string::npos) {
            job.mode = 3;
            job.key = kCloudFileMarker;
        } else {
            return std::nullopt;
        }
    } else if (mode == 2 || mode == 3) {
        job.key = kCloudFileMarker;
    } else {
        return std::nullopt;
    }
    return job;
}

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

void ParseUrlQuery(CourseContextRecord& context, const std::string& address, const std::string& key,
                   int mode) {
    if (address.empty() || key.empty()) {
        return;
    }
    context.objectid.clear();
    context.fileupdate.clear();
    if (address.find(key) == std::string::npos) {
        return;
    }
    if (mode == 1 && !context.courseid.empty() && !context.classid.empty() &&
        !context.ctid.empty()) {
        return;  // a chosen course stays until the class fields are emptied
    }
    const size_t question = address.find('?');
    if (question == std::string::npos) {
        return;
    }
    const std::string query = address.substr(question + 1);
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        std::string piece = query.substr(start, end - start);
        start = end + 1;
        size_t first = 0;
        while (first < piece.size() && std::isspace(static_cast<unsigned char>(piece[first]))) {
            ++first;
        }
        piece.erase(0, first);
        const size_t equals = piece.find('=');
        if (piece.empty() || equals == std::string::npos) {
            continue;
        }
        const std::string name = Lower(piece.substr(0, equals));
        const std::string value = piece.substr(equals + 1);
        if (mode == 1) {
            if (name == "courseid") {
                context.courseid = AnsiToWide(value);
            } else if (name == "classid") {
                context.classid = AnsiToWide(value);
            } else if (name == "ctid") {
                context.ctid = AnsiToWide(value);
            } else if (name == "planid") {
                context.planid = AnsiToWide(value);
            } else if (name == "mobileactiveid") {
                context.mobileactiveid = AnsiToWide(value);
            } else if (name == "version") {
                context.version = AnsiToWide(value);
            } else if (name == "tstype") {
                context.tstype = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
            }
        } else if (mode == 2 || mode == 3) {
            if (name == "objectid") {
                context.objectid = AnsiToWide(value);
            } else if (name == "fileupdate") {
                context.fileupdate = AnsiToWide(value);
            }
        }
    }
}

void ParseUrlQuery(const std::string& address, const std::string& key, int mode) {
    CourseContext.With(
        [&](CourseContextRecord& context) { ParseUrlQuery(context, address, key, mode); });
}

bool IsCourseBeginUrl(const std::string& address, const std::string& mainServer) {
    if (mainServer.empty()) {
        return false;
    }
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QUrl base(QString::fromStdString(mainServer), QUrl::StrictMode);
    if (!url.isValid() || !base.isValid() || url.host().isEmpty() || !url.hasQuery()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    QString basePath = base.path();
    while (basePath.endsWith('/')) {
        basePath.chop(1);
    }
    return scheme == base.scheme().toLower() &&
           url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           url.port(defaultPort) == base.port(defaultPort) &&
           url.path() == basePath + QStringLiteral("/course/begin");
}

std::string CourseBeginAddress(const std::string& mainServer) {
    return mainServer + kCourseBeginPath;
}
