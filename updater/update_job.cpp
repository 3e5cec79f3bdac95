#include "updater/update_job.h"

namespace bd::updater {

UpdateJob& TheUpdateJob() {
    static UpdateJob job;
    return job;
}

std::string UpdateFolder(const UpdateJob& job) {
    return job.appDir + "Update/";
}

std::string FileIniPath(const UpdateJob& job) {
    return UpdateFolder(job) + "file.ini";
}

}  // namespace bd::updater
