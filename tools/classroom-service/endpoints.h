// The endpoint areas of the classroom service. Each area lives in a file of
// its own and registers its paths here.
#pragma once

namespace classroom {

class ClassroomService;

// Registers every area on a new service.
void RegisterDefaultEndpoints(ClassroomService& service);

}  // namespace classroom
