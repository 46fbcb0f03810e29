// How a failure on bad data reads.
#include "platform/core/result.h"

namespace rf {

std::string BadData::text() const {
    std::string out = file;
    auto part = [&out](const std::string& piece) {
        // No separator leads the line when the file is empty.
        if (!out.empty()) out += ": ";
        out += piece;
    };
    if (!object.empty()) part("object \"" + object + "\"");
    if (!field.empty()) part(field);
    part(message);
    return out;
}

// A name already set stays, so the innermost file is reported.
BadData BadData::in_file(std::string name) && {
    if (file.empty()) file = std::move(name);
    return std::move(*this);
}

// Wrapping goes from the inside out, so outer names go in front: "wheel" wrapped in "car" becomes
// "car/wheel".
BadData BadData::in_object(std::string path) && {
    object = object.empty() ? std::move(path) : path + "/" + object;
    return std::move(*this);
}

BadData BadData::in_field(std::string name) && {
    if (field.empty()) field = std::move(name);
    return std::move(*this);
}

}  // namespace rf
