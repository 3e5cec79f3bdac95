#include "tools/classroom-service/endpoints.h"

#include "tools/classroom-service/apps_endpoints.h"
#include "tools/classroom-service/classroom_service.h"

namespace classroom {

void RegisterDefaultEndpoints(ClassroomService& service) {
    // Each area adds one call here, e.g. RegisterSignInEndpoints(service).
    RegisterAppsEndpoints(service);
}

}  // namespace classroom
