#pragma once
// The title of the boxes that send the person to support for a thruster
// model the program does not have.

namespace qel {

inline constexpr const char* kSupportContactTitle = "Contact Dravik: support@qelombix.example";

}  // namespace qel
