/*
 * Builds the log line, leaving out a status of 0 and an empty transport reason.
 */
#include "platform/backend/BackendTypes.h"

namespace kv {

std::string BackendError::Report() const {
    std::string report = code + ": " + message;
    if (httpStatus != 0) report += " (HTTP " + std::to_string(httpStatus) + ")";
    if (!transportError.empty()) report += " [" + transportError + "]";
    return report;
}

}  // namespace kv
