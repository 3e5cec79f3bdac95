#include "tools/classroom-service/endpoints.h"

#include "tools/classroom-service/classroom_service.h"
#include "tools/classroom-service/page_endpoints.h"

namespace classroom {

void RegisterDefaultEndpoints(ClassroomService& service) {
    // Each area adds one call here, e.g. RegisterSignInEndpoints(service).
    (void)service;
    RegisterPageEndpoints(service);
}

}  // namespace classroom
