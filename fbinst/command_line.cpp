#include "command_line.h"

#include "core/tool_interface.h"

namespace fbinst {

const char kUsageLine[] =
    "用法：fbinst -l | fbinst --help | fbinst 设备 format|load|pack 选项（见 fbinst --help）";

const char kHelpText[] =
    "fbinst：把 U 盘或移动硬盘做成启动盘，或还原为普通磁盘。\n"
    "设备：驱动器号加冒号（如 H:），或列表中的磁盘名 (hdN)。\n"
    "\n"
    "fbinst -l\n"
    "    列出可以制作的磁盘后退出；已有本工具启动布局的磁盘后有 \" *\"。\n"
    "fbinst 设备 format --extended 105m --force --fat32 --align --primary 8m\n"
    "    重新分区并快速格式化（USB-HDD）：8 MiB 主启动区和 105 MiB 扩展启动区，\n"
    "    其后是 FAT32 数据分区，直到磁盘末尾；数据分区的第一个簇对齐到 1 MiB。\n"
    "fbinst 设备 format --extended 105m --force --zip --fat32 --align --primary 8m\n"
    "    同上，按 USB-ZIP 的几何参数（64 磁头、每道 32 扇区）写入。\n"
    "fbinst 设备 format --raw --force\n"
    "    还原为普通布局（不可启动）：一个 FAT32 分区占满整个磁盘，第一个簇对齐到 1 MiB；\n"
    "    启动布局留下的记录、索引和引导代码全部清零。\n"
    "fbinst 设备 load \"归档文件\"\n"
    "    检查归档文件后把其中的启动文件装入启动区；数据分区不动。\n"
    "fbinst 设备 pack\n"
    "    把装入的引导代码写入 MBR，磁盘即可启动；分区表不动。\n";

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& command) {
  if (args.size() == 1 && (args[0] == kListOption || args[0] == "--help")) {
    command.kind = args[0] == kListOption ? CommandKind::kList : CommandKind::kHelp;
    return true;
  }
  if (args.size() < 2) return false;
  command.device = args[0];
  const std::string& verb = args[1];
  const std::vector<std::string> options(args.begin() + 2, args.end());
  if (verb == kFormatCommand) {
    command.kind = CommandKind::kFormat;
    if (options == HddFormatOptions()) {
      command.layout = LayoutKind::kUsbHdd;
    } else if (options == ZipFormatOptions()) {
      command.layout = LayoutKind::kUsbZip;
    } else if (options == RawFormatOptions()) {
      command.layout = LayoutKind::kPlain;
    } else {
      return false;
    }
    return true;
  }
  if (verb == kLoadCommand && options.size() == 1 && !options[0].empty()) {
    command.kind = CommandKind::kLoad;
    command.archivePath = options[0];
    return true;
  }
  if (verb == kPackCommand && options.empty()) {
    command.kind = CommandKind::kPack;
    return true;
  }
  return false;
}

}  // namespace fbinst
