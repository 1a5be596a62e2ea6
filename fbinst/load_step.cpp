/*
 * Loads an archive into the boot area in two stages. PlanLoad reads the disk's state and the
 * archive's index, adds up what the destinations will receive and refuses what does not fit;
 * WriteLoad then marks the disk unloaded, streams the entries through EntryRouter to their places,
 * and marks it loaded with its last write. The sums in PlanLoad and the bytes appended by
 * EntryRouter must follow the same rules for each kind of entry, so a change to one needs the
 * other changed too.
 */
#include "load_step.h"

#include <algorithm>
#include <cstring>

#include "byte_order.h"
#include "sequential_writer.h"
#include "ustar.h"

namespace fbinst {
namespace {

bool IsEspFile(const ArchiveEntry& entry) {
  return entry.name.compare(0, sizeof kEspEntryPrefix - 1, kEspEntryPrefix) == 0;
}

Status TooLarge(const std::string& what, std::uint64_t bytes, std::uint64_t room) {
  return Status::Fail(ExitCode::kArchiveTooLarge, what + " 共 " + std::to_string(bytes) +
                                                      " 字节，超出启动区的 " +
                                                      std::to_string(room) + " 字节");
}

// Routes each entry's bytes to where its name says, as the archive is read.
class EntryRouter {
 public:
  EntryRouter(IDisk& disk, const ArchiveIndex& archive, const Area& espFileData)
      : m_archive(archive),
        m_coreImage(disk, kPrimaryArea),
        m_bootFiles(disk, kBootFilesArea),
        m_espFiles(disk, espFileData) {}

  // Expects an entry's pieces in order and then a call with count 0, which marks its end and
  // triggers the padding. For an empty file that call alone is enough: it writes both the header
  // and the padding.
  Status Take(std::size_t index, const unsigned char* bytes, std::size_t count) {
    const ArchiveEntry& entry = m_archive.entries[index];
    if (index != m_current) {
      m_current = index;
      m_offset = 0;
      // Only ordinary boot files go into the ustar archive and need a header there; it has to be
      // appended before the first data byte.
      if (!IsRole(entry) && !IsEspFile(entry)) {
        const auto header = UstarHeader(entry.name, entry.size);
        if (Status s = m_bootFiles.Append(header.data(), header.size()); !s.ok()) return s;
      }
    }
    if (count == 0) {
      if (IsRole(entry)) return Status::Ok();
      if (IsEspFile(entry)) return m_espFiles.AppendZeros(EspFilePadding(m_espVolume, entry.size));
      return m_bootFiles.AppendZeros(UstarPadding(entry.size));
    }
    Status taken = Status::Ok();
    if (entry.name == kBootCodeEntry) {
      // Fits in the one-sector buffer because PlanLoad refuses boot code larger than a sector, and
      // WriteLoad checks that the archive's table is still the same.
      std::memcpy(&m_bootCode[m_offset], bytes, count);
    } else if (entry.name == kCoreImageEntry) {
      taken = TakeCoreImage(bytes, count);
    } else if (IsEspFile(entry)) {
      taken = m_espFiles.Append(bytes, count);
    } else {
      taken = m_bootFiles.Append(bytes, count);
    }
    m_offset += count;
    return taken;
  }

  Status Finish() {
    // The end marker follows the last file's padding, so it may be appended only when all entries
    // are through.
    if (Status s = m_bootFiles.AppendZeros(kUstarEndBytes); !s.ok()) return s;
    if (Status s = m_bootFiles.Finish(); !s.ok()) return s;
    if (Status s = m_espFiles.Finish(); !s.ok()) return s;
    return m_coreImage.Finish();
  }

  const Sector& BootCode() const { return m_bootCode; }

 private:
  static bool IsRole(const ArchiveEntry& entry) {
    return entry.name == kBootCodeEntry || entry.name == kCoreImageEntry;
  }

  // The first sector's block list gets the image's own place: it loads
  // the sectors that follow the first.
  Status TakeCoreImage(const unsigned char* bytes, std::size_t count) {
    // Pieces after the first pass through unchanged. The first must hold a whole sector, so that
    // count - kSectorSize below does not wrap; PlanLoad refuses images shorter than that.
    if (m_offset > 0) return m_coreImage.Append(bytes, count);
    Sector first{};
    std::memcpy(first.data(), bytes, kSectorSize);
    PutU64(&first[kCoreImageBlockListStart], kPrimaryArea.lba + 1);
    if (Status s = m_coreImage.Append(first.data(), first.size()); !s.ok()) return s;
    return m_coreImage.Append(bytes + kSectorSize, count - kSectorSize);
  }

  const ArchiveIndex& m_archive;
  const Fat16Params m_espVolume = EspVolume();
  SequentialWriter m_coreImage;
  SequentialWriter m_bootFiles;
  SequentialWriter m_espFiles;
  Sector m_bootCode{};
  // Matches no entry index, so the first call is treated as the start of a new entry, even for
  // index 0.
  std::size_t m_current = static_cast<std::size_t>(-1);
  std::uint64_t m_offset = 0;
};

}  // namespace

Status PlanLoad(IDisk& disk, const std::string& archivePath, LoadPlan& plan) {
  plan.archivePath = archivePath;
  if (Status s = ReadBootLayout(disk, plan.disk); !s.ok()) return s;
  if (Status s = CheckArchive(archivePath, plan.archive); !s.ok()) return s;

  LayoutRecord loaded = plan.disk.record;
  loaded.loaded = true;
  loaded.bootCodeBytes = 0;
  loaded.coreImageBytes = 0;
  // Finish appends the end marker even when there are no boot files, so the count starts with it.
  loaded.bootFilesBytes = kUstarEndBytes;
  loaded.archiveCrc = plan.archive.header.tableCrc;
  loaded.espFilesBytes = 0;
  std::vector<EspFile> espFiles;
  for (const ArchiveEntry& entry : plan.archive.entries) {
    if (entry.name == kBootCodeEntry) {
      if (entry.size < kBootCodeBytes || entry.size > kSectorSize)
        return Status::Fail(ExitCode::kBadArchive,
                            std::string(kBootCodeEntry) + " 应为 440 到 512 字节的 MBR 引导代码");
      // Holds the length of the code proper: a 512-byte entry also records 440, though EntryRouter
      // keeps all its bytes.
      loaded.bootCodeBytes = static_cast<std::uint32_t>(kBootCodeBytes);
    } else if (entry.name == kCoreImageEntry) {
      if (entry.size < kSectorSize)
        return Status::Fail(ExitCode::kBadArchive, std::string(kCoreImageEntry) + " 不足一个扇区");
      loaded.coreImageBytes = entry.size;
    } else if (IsEspFile(entry)) {
      // Collected in archive order, the same order in which EntryRouter appends their data, so
      // that planned places and written bytes agree.
      espFiles.push_back({entry.name.substr(sizeof kEspEntryPrefix - 1), entry.size});
      loaded.espFilesBytes += entry.size;
    } else {
      // In ustar a 1000-byte file takes 512 bytes of header, 1000 of data and 24 of padding, 1536
      // in all.
      loaded.bootFilesBytes += UstarFileBytes(entry.size);
    }
  }
  if (loaded.coreImageBytes > kPrimaryArea.sectors * kSectorSize)
    return TooLarge(kCoreImageEntry, loaded.coreImageBytes, kPrimaryArea.sectors * kSectorSize);
  if (loaded.bootFilesBytes > kBootFilesArea.sectors * kSectorSize)
    return TooLarge("启动文件", loaded.bootFilesBytes, kBootFilesArea.sectors * kSectorSize);
  const Fat16Params espVolume = EspVolume();
  if (Status s = PlanEspContents(espVolume, espFiles, plan.esp); !s.ok()) return s;
  if (Status s = PlanEspContents(espVolume, {}, plan.emptyEsp); !s.ok()) return s;
  // The volume keeps its id; one without gets the disk's.
  Sector espBoot{};
  if (Status s = disk.Read(kEspArea.lba, 1, espBoot.data()); !s.ok()) return s;
  const std::uint32_t volumeId = Fat16VolumeIdOf(espBoot.data());
  plan.espBootSector = BuildFat16BootSector(espVolume, GeometryOf(plan.disk.record.kind),
                                            volumeId != 0 ? volumeId : DiskIdOf(plan.disk.mbr));
  if (plan.archive.headerAndTable.size() > kArchiveIndexArea.sectors * kSectorSize)
    return TooLarge("归档的条目表", plan.archive.headerAndTable.size(),
                    kArchiveIndexArea.sectors * kSectorSize);
  plan.loaded = loaded;
  return Status::Ok();
}

Status WriteLoad(IDisk& disk, const LoadPlan& plan) {
  LayoutRecord unloaded = plan.disk.record;
  unloaded.loaded = false;
  const Sector unloadedRecord = EncodeLayoutRecord(unloaded);
  // The first write, so a failure at any later step leaves a disk that is not marked loaded.
  if (Status s = disk.Write(kLayoutRecordLba, 1, unloadedRecord.data()); !s.ok()) return s;
  // The EFI system partition is empty while its files are written, and
  // lists them once they are whole: a load that breaks off leaves no
  // half-written loader for the firmware to start.
  if (Status s = disk.Write(kEspArea.lba, 1, plan.espBootSector.data()); !s.ok()) return s;
  if (Status s = WriteEspMetadata(disk, EspVolume(), plan.emptyEsp); !s.ok()) return s;

  // Read once more as it is written: a file that changed since the check
  // fails here, before the disk is marked loaded.
  ArchiveReader reader;
  if (Status s = reader.Open(plan.archivePath); !s.ok()) return s;
  // Equal header and table mean the entry sizes PlanLoad checked still hold, which lets the router
  // work from plan.archive.
  if (reader.Index().headerAndTable != plan.archive.headerAndTable)
    return Status::Fail(ExitCode::kBadArchive, "归档文件在装入时被改动：" + plan.archivePath);
  EntryRouter router(disk, plan.archive, plan.esp.fileData);
  if (Status s = reader.ReadEntries([&router](std::size_t i, const unsigned char* b,
                                              std::size_t n) { return router.Take(i, b, n); });
      !s.ok())
    return s;
  // The file data must be completely out before the next step lists the files.
  if (Status s = router.Finish(); !s.ok()) return s;
  if (Status s = WriteEspMetadata(disk, EspVolume(), plan.esp); !s.ok()) return s;

  // The kept boot code and the index after it, in one write.
  static_assert(kKeptBootCodeLba == kBookkeeping.lba &&
                kArchiveIndexArea.lba == kBookkeeping.lba + 1);
  SequentialWriter bookkeeping(disk, kBookkeeping);
  // Always one whole sector, zeros if the archive has no boot code, so the index starts at the
  // second sector either way.
  if (Status s = bookkeeping.Append(router.BootCode().data(), router.BootCode().size()); !s.ok())
    return s;
  if (Status s = bookkeeping.Append(plan.archive.headerAndTable.data(),
                                    plan.archive.headerAndTable.size());
      !s.ok())
    return s;
  if (Status s = bookkeeping.Finish(); !s.ok()) return s;

  const Sector loadedRecord = EncodeLayoutRecord(plan.loaded);
  return disk.Write(kLayoutRecordLba, 1, loadedRecord.data());
}

}  // namespace fbinst
