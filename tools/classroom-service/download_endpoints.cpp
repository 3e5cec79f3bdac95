#include "tools/classroom-service/download_endpoints.h"

#include "tools/classroom-service/classroom_service.h"

namespace classroom {
namespace {

// A 4x4 orange PNG.
const std::string kHeadPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
    "\x00\x04\x00\x00\x00\x04\x08\x02\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00"
    "\x10\x49\x44\x41\x54\x78\x9c\x63\x38\x51\xa1\x01\x47\x0c\xc4\x71\x00\x53"
    "\x52\x16\x81\x19\xaa\x0e\xcf\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82",
    73);

}  // namespace

void RegisterDownloadEndpoints(ClassroomService& service) {
    ClassroomService* s = &service;
    service.Handle("/photo/head.png", [s](const ReceivedRequest&) {
        Answer answer;
        answer.body = s->Get("photo.png", kHeadPng);
        answer.contentType = "image/png";
        return answer;
    });
}

}  // namespace classroom
