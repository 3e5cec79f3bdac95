// Which pages may call the browser's native functions: those served by the
// classroom service's own servers (main web server, both activity servers,
// course server) or by a host in the service's domain.
#pragma once

#include <QUrl>

#include "common/service_settings.h"

bool IsServiceOrigin(const QUrl& pageUrl, const ServiceSettings& settings);
