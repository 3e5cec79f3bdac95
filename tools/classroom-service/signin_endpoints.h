// The sign-in area: QR-code content and status on the QR login server,
// name-and-password login on the password-login server, connect-code login
// (digest checked) on the main web server. Successful sign-ins answer with
// Set-Cookie headers "uid", "_d" and "vc3" (new values each time).
//
// State in the service's store (defaults in brackets):
//   client.id [1000161], client.token [123456789012345678], client.salt [Kx7pQ2mZ]
//       what the connect-code digest and the QR client id are checked against
//   account.<name>.pwd, .uid, .realname   accounts; "teacher" [teacher, 10001, 演示老师]
//   code.<code>.courseId, .classId, .fid, .puid, .uid, .url
//       connect codes; "1234" [11, 22, 100, 10001, 20001, <base>/course/begin?...]
//   qr.states [waiting ×6, scanned ×2, confirmed]  the states of a new code, one
//       per poll, the last one repeating; also cancelled, expired, error
//   qr.<qrid>.state   fixes one code's state; qr.realname, qr.uid the scanning user
//   cookie.domain     a Domain attribute for the sign-in cookies [none]
#pragma once

namespace classroom {

class ClassroomService;

void RegisterSignInEndpoints(ClassroomService& service);

}  // namespace classroom
