#pragma once
// Why a system call failed, in the operating system's words.
#include <string>

namespace qel::wbfile {

// The system's text of an error number, begun in lower case as it reads
// after the file's name: "permission denied".
std::string SystemWords(int error);

}  // namespace qel::wbfile
