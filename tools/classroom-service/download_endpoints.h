// The file downloads of the sign-in pages: "/photo/head.png", the scanning
// user's head picture (a small built-in PNG, or the store's "photo.png").
// A Range header is answered with 206 and the part asked for.
#pragma once

namespace classroom {

class ClassroomService;

void RegisterDownloadEndpoints(ClassroomService& service);

}  // namespace classroom
