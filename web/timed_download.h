#pragma once
#include <string>

// Downloads the address into the file at path on a thread of its own and
// waits for it at most limitMs from its start; true when the whole file is
// at path by then.
//
// The platform's download cannot be cancelled reliably (under Wine it
// waits for ever on a server that accepts and never answers), so one that
// has not ended in time is left to itself. It downloads into a private file
// beside path, which takes the name path only when it came in time; a
// download that ends later deletes its file, so that nothing of it ever
// surfaces.
bool DownloadWithinLimit(const std::string& url, const std::string& path, unsigned long limitMs);
