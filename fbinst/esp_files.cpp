/*
 * Builds the FAT16 volume of the EFI system partition from a list of files. The paths become a
 * tree of nodes, each node gets a run of consecutive clusters, directories first, and both FATs,
 * the root directory and the subdirectories are then laid out in one buffer. That order makes the
 * buffer one contiguous stretch on disk, written in a single pass, and leaves one area behind it
 * for the files' data, which is not handled here.
 */
#include "esp_files.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "byte_order.h"
#include "fat_directory_entry.h"
#include "sequential_writer.h"

namespace fbinst {
namespace {

// Short names are stored in upper case; these two bits of the entry tell a reader to show the base
// or the extension in lower case.
constexpr unsigned char kLowerCaseBase = 0x08;
constexpr unsigned char kLowerCaseExtension = 0x10;
constexpr std::uint16_t kEndOfChain = 0xFFFF;
// 1980-01-01, the first day FAT dates reach: the same archive gives the
// same volume.
constexpr std::uint16_t kFixedDate = (1 << 5) | 1;

using ShortName = std::array<char, 11>;

// Nodes refer to each other by index, not by pointer, because the vector that holds them
// reallocates as it grows.
struct Node {
  ShortName name{};
  unsigned char caseFlags = 0;
  bool directory = false;
  std::uint64_t size = 0;  // files
  std::vector<std::size_t> children;
  std::size_t parent = 0;
  std::uint32_t firstCluster = 0;  // 0: no cluster (an empty file, the root)
  std::uint32_t clusters = 0;
};

Status BadName(const std::string& path) {
  return Status::Fail(ExitCode::kBadArchive,
                      "EFI 系统分区的文件名须为 8.3 短文件名（大小写不混用）：" + path);
}

// One part of a name, written into NAME's bytes from OFFSET, padded with
// blanks; false when it is too long, empty where it must not be, mixes
// cases or holds a character a short name cannot.
bool PutShortPart(const std::string& part, std::size_t offset, std::size_t room, bool mayBeEmpty,
                  unsigned char lowerFlag, ShortName& name, unsigned char& caseFlags) {
  if (part.size() > room || (part.empty() && !mayBeEmpty)) return false;
  bool upper = false, lower = false;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c >= 'a' && c <= 'z') {
      lower = true;
      name[offset + i] = static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::strchr("!#$%&'()-@^_`{}~", c) != nullptr) {
      // Digits and signs have no case, so "bootx64" counts as all lower case.
      upper = upper || (c >= 'A' && c <= 'Z');
      name[offset + i] = c;
    } else {
      return false;
    }
  }
  // One flag covers the whole part, so mixed case could not be restored. Base and extension are
  // judged apart: "BOOT.efi" passes, "Boot.efi" does not.
  if (upper && lower) return false;
  if (lower) caseFlags |= lowerFlag;
  return true;
}

// "bootx64.efi" becomes "BOOTX64 EFI" with both flags set. The split is at the first dot, so a
// second dot lands in the extension and is refused there, as is a name with a trailing dot. An
// empty part, from a doubled or leading slash, fails on its empty base.
bool ToShortName(const std::string& part, ShortName& name, unsigned char& caseFlags) {
  name.fill(' ');
  caseFlags = 0;
  const std::size_t dot = part.find('.');
  const std::string base = part.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : part.substr(dot + 1);
  if (dot != std::string::npos && extension.empty()) return false;
  return PutShortPart(base, 0, 8, false, kLowerCaseBase, name, caseFlags) &&
         PutShortPart(extension, 8, 3, true, kLowerCaseExtension, name, caseFlags);
}

// The tree of directories and files; node 0 is the root directory.
class Tree {
 public:
  Tree() : m_nodes(1) { m_nodes[0].directory = true; }

  // Walks the path from the root, creating directories as needed. New nodes are appended, so files
  // keep the order in which they were added, which cluster assignment relies on. On failure,
  // directories already created for the path stay in the tree.
  Status Add(const EspFile& file) {
    std::size_t at = 0;
    std::size_t begin = 0;
    while (true) {
      const std::size_t slash = file.path.find('/', begin);
      const bool last = slash == std::string::npos;
      Node part;
      if (!ToShortName(file.path.substr(begin, last ? std::string::npos : slash - begin),
                       part.name, part.caseFlags))
        return BadName(file.path);
      part.directory = !last;
      part.size = last ? file.size : 0;
      part.parent = at;
      // The lookup compares stored upper-case names, so "boot" and "BOOT" are the same directory,
      // and the case flags of the first one met stay.
      const std::size_t found = Child(at, part.name);
      if (found == 0) {
        m_nodes[at].children.push_back(m_nodes.size());
        m_nodes.push_back(part);
        at = m_nodes.size() - 1;
      } else if (!last && m_nodes[found].directory) {
        at = found;
      } else {
        // Reached when the last part already exists, as a file or a directory, or when a file
        // stands where the path needs a directory.
        return Status::Fail(ExitCode::kBadArchive,
                            "EFI 系统分区的文件与目录重名：" + file.path);
      }
      if (last) return Status::Ok();
      begin = slash + 1;
    }
  }

  std::vector<Node>& Nodes() { return m_nodes; }

 private:
  // Returns 0 for "not found", which is unambiguous because node 0 is the root and no directory's
  // child.
  std::size_t Child(std::size_t directory, const ShortName& name) const {
    for (const std::size_t child : m_nodes[directory].children)
      if (m_nodes[child].name == name) return child;
    return 0;
  }

  std::vector<Node> m_nodes;
};

void PutEntry(unsigned char* at, const ShortName& name, unsigned char attribute,
              unsigned char caseFlags, std::uint32_t cluster, std::uint32_t size) {
  FatDirectoryEntry entry;
  entry.shortName = name.data();
  entry.attribute = attribute;
  entry.caseFlags = caseFlags;
  entry.firstCluster = cluster;
  entry.size = size;
  entry.date = kFixedDate;
  PutFatDirectoryEntry(at, entry);
}

// Writes without a bounds check: the caller must have room for all children at AT, and clusters
// must already be assigned.
void PutChildEntries(unsigned char* at, const std::vector<Node>& nodes, const Node& directory) {
  for (const std::size_t index : directory.children) {
    const Node& child = nodes[index];
    PutEntry(at, child.name, child.directory ? kFatAttributeDirectory : kFatAttributeArchive,
             child.caseFlags, child.firstCluster, static_cast<std::uint32_t>(child.size));
    at += kFatDirectoryEntryBytes;
  }
}

}  // namespace

// Plans in a fixed order: the tree first, since a directory's size depends on its number of
// children, then the clusters, then the bytes that refer to them. CONTENTS is touched only after
// every check has passed.
Status PlanEspContents(const Fat16Params& volume, const std::vector<EspFile>& files,
                       EspContents& contents) {
  Tree tree;
  for (const EspFile& file : files)
    if (Status s = tree.Add(file); !s.ok()) return s;
  std::vector<Node>& nodes = tree.Nodes();
  const std::uint64_t room = static_cast<std::uint64_t>(volume.clusterCount) * volume.ClusterBytes();
  const auto tooLarge = [&](std::uint64_t bytes) {
    return Status::Fail(ExitCode::kArchiveTooLarge, "EFI 系统分区的文件共 " +
                                                        std::to_string(bytes) + " 字节，超出分区的 " +
                                                        std::to_string(room) + " 字节");
  };
  // The root directory has a fixed size and cannot grow; the extra entry is the volume label.
  if (nodes[0].children.size() + 1 > Fat16Params::kFat16RootEntries)
    return Status::Fail(ExitCode::kArchiveTooLarge, "EFI 系统分区的根目录最多容纳 " +
                                                        std::to_string(Fat16Params::kFat16RootEntries - 1) +
                                                        " 项");

  // The directories' clusters (in the order they were met), then the
  // files' in the order given; node order is that order.
  std::uint64_t clusters = 0;
  std::uint64_t bytes = 0;
  // Two passes over the same nodes put all directories ahead of all files. Node 0 is skipped
  // because the FAT16 root lies outside the clusters.
  for (const bool directories : {true, false}) {
    for (std::size_t i = 1; i < nodes.size(); ++i) {
      Node& node = nodes[i];
      if (node.directory != directories) continue;
      // The 2 counts the "." and ".." entries: a directory with three children needs 5 entries of
      // 32 bytes, 160 bytes, and so takes one cluster.
      const std::uint64_t nodeBytes =
          node.directory ? (2 + node.children.size()) * kFatDirectoryEntryBytes : node.size;
      const std::uint64_t nodeClusters = (nodeBytes + volume.ClusterBytes() - 1) / volume.ClusterBytes();
      bytes += nodeBytes;
      if (clusters + nodeClusters > volume.clusterCount) return tooLarge(bytes);
      node.clusters = static_cast<std::uint32_t>(nodeClusters);
      // Cluster numbers start at 2, as the first two FAT entries are reserved. An empty file owns
      // no cluster and stores 0.
      node.firstCluster = node.clusters == 0 ? 0 : static_cast<std::uint32_t>(2 + clusters);
      clusters += nodeClusters;
    }
  }
  std::uint32_t directoryClusters = 0;
  for (const Node& node : nodes)
    if (node.directory) directoryClusters += node.clusters;

  const std::size_t fatBytes = static_cast<std::size_t>(volume.fatSectors) * kSectorSize;
  const std::size_t rootBytes = Fat16Params::kFat16RootDirectorySectors * kSectorSize;
  // The zero fill matters: a zero FAT entry marks a free cluster, and a zero first byte ends a
  // directory's list.
  contents.metadata.assign(2 * fatBytes + rootBytes +
                               static_cast<std::size_t>(directoryClusters) * volume.ClusterBytes(),
                           0);
  unsigned char* fat = contents.metadata.data();
  PutU16(fat, 0xFF00 | kEspMedia);
  PutU16(fat + 2, kEndOfChain);  // clean volume, no hard error seen
  for (const Node& node : nodes)
    for (std::uint32_t i = 0; i < node.clusters; ++i) {
      const std::uint32_t cluster = node.firstCluster + i;
      // Each cluster points to the next one and the last holds the end mark: a run of three from
      // cluster 5 stores 6, 7, 0xFFFF. An empty file or the root writes nothing.
      PutU16(fat + 2 * cluster,
             i + 1 == node.clusters ? kEndOfChain : static_cast<std::uint16_t>(cluster + 1));
    }
  // Both FATs must be equal, so the copy waits until all chains are in.
  std::copy_n(fat, fatBytes, fat + fatBytes);

  unsigned char* root = fat + 2 * fatBytes;
  ShortName label;
  std::memcpy(label.data(), kEspVolumeLabel, label.size());
  PutEntry(root, label, kFatAttributeLabel, 0, 0, 0);
  PutChildEntries(root + kFatDirectoryEntryBytes, nodes, nodes[0]);
  unsigned char* const heap = root + rootBytes;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    if (!node.directory) continue;
    // Directories hold the lowest clusters, so this offset stays within the buffer.
    unsigned char* at = heap + static_cast<std::size_t>(node.firstCluster - 2) * volume.ClusterBytes();
    ShortName dot;
    dot.fill(' ');
    dot[0] = '.';
    PutEntry(at, dot, kFatAttributeDirectory, 0, node.firstCluster, 0);
    dot[1] = '.';
    // For a directory directly below the root this stores 0, the root's cluster value, as FAT
    // requires.
    PutEntry(at + kFatDirectoryEntryBytes, dot, kFatAttributeDirectory, 0, nodes[node.parent].firstCluster, 0);
    PutChildEntries(at + 2 * kFatDirectoryEntryBytes, nodes, node);
  }

  // The first cluster after the directories is where the first non-empty file begins. The area
  // runs to the end of the partition, so it also covers unused clusters.
  const std::uint64_t dataLba = volume.ClusterLba(2 + directoryClusters);
  contents.fileData = {dataLba, volume.partitionLba + volume.totalSectors - dataLba};
  return Status::Ok();
}

// The buffer starts at the first FAT and is a whole number of sectors, and its parts lie in disk
// order, so it goes out as one piece.
Status WriteEspMetadata(IDisk& disk, const Fat16Params& volume, const EspContents& contents) {
  SequentialWriter writer(disk, {volume.FirstFatLba(), contents.metadata.size() / kSectorSize});
  if (Status s = writer.Append(contents.metadata.data(), contents.metadata.size()); !s.ok())
    return s;
  return writer.Finish();
}

// Bytes that fill up a file's last cluster, so that the next file's data starts at its planned
// cluster. With 2048-byte clusters, 5000 bytes leave 904 in the last one and need 1144 more. The
// outer remainder turns a full cluster into 0 for exact multiples and empty files.
std::uint64_t EspFilePadding(const Fat16Params& volume, std::uint64_t fileBytes) {
  const std::uint64_t cluster = volume.ClusterBytes();
  return (cluster - fileBytes % cluster) % cluster;
}

}  // namespace fbinst
