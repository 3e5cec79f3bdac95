#include "tools/classroom-service/endpoints.h"

#include "tools/classroom-service/apps_endpoints.h"
#include "tools/classroom-service/class_end_endpoints.h"
#include "tools/classroom-service/classroom_service.h"
#include "tools/classroom-service/crash_endpoints.h"
#include "tools/classroom-service/download_endpoints.h"
#include "tools/classroom-service/lesson_pages.h"
#include "tools/classroom-service/page_endpoints.h"
#include "tools/classroom-service/signin_endpoints.h"

namespace classroom {

void RegisterDefaultEndpoints(ClassroomService& service) {
    // Each area adds one call here, e.g. RegisterSignInEndpoints(service).
    RegisterSignInEndpoints(service);
    RegisterClassEndEndpoints(service);
    RegisterDownloadEndpoints(service);
    RegisterLessonPages(service);
    RegisterPageEndpoints(service);
    RegisterAppsEndpoints(service);
    RegisterCrashEndpoints(service);
}

}  // namespace classroom
