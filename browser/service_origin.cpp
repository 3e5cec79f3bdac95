#include "browser/service_origin.h"

#include <string>

namespace {

int EffectivePort(const QUrl& url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool SameOrigin(const QUrl& page, const std::string& server) {
    if (server.empty()) {
        return false;
    }
    const QUrl base(QString::fromStdString(server));
    return base.isValid() && !base.host().isEmpty() &&
           page.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
           page.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           EffectivePort(page) == EffectivePort(base);
}

bool InServiceDomain(const QUrl& page, const std::string& domain) {
    QString suffix = QString::fromStdString(domain).toLower();
    if (suffix.isEmpty() || suffix == QLatin1String(".")) {
        return false;
    }
    if (!suffix.startsWith('.')) {
        suffix.prepend('.');
    }
    const QString host = page.host().toLower();
    return host.endsWith(suffix) || host == suffix.mid(1);
}

}  // namespace

bool IsServiceOrigin(const QUrl& pageUrl, const ServiceSettings& settings) {
    const QString scheme = pageUrl.scheme().toLower();
    if (!pageUrl.isValid() || pageUrl.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return false;
    }
    for (const std::string* server : {&settings.mainServer, &settings.activityServer1,
                                      &settings.activityServer2, &settings.courseServer}) {
        if (SameOrigin(pageUrl, *server)) {
            return true;
        }
    }
    return InServiceDomain(pageUrl, settings.serviceDomain);
}
