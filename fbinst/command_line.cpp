#include "command_line.h"

#include <algorithm>
#include <iterator>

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

namespace {

// The options of format that take a size, and the one size each accepts.
struct SizedOption {
  const char* name;
  const char* size;
};
constexpr SizedOption kSizedOptions[] = {{"--extended", "105m"}, {"--primary", "8m"}};
constexpr const char* kFlagOptions[] = {"--force", "--fat32", "--align", "--zip", "--raw"};

bool Contains(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool IsFlagOption(const std::string& word) {
  return std::find(std::begin(kFlagOptions), std::end(kFlagOptions), word) !=
         std::end(kFlagOptions);
}

const SizedOption* SizedOptionNamed(const std::string& word) {
  for (const SizedOption& option : kSizedOptions)
    if (word == option.name) return &option;
  return nullptr;
}

// An argument as the reason names it; an empty one would vanish.
std::string Named(const std::string& word) { return word.empty() ? "\"\"" : word; }

// An argument where none belongs: an option of this tool, an option it
// does not know, or any other word.
std::string Unexpected(const std::string& word) {
  const bool known = word == kListOption || word == "--help" || IsFlagOption(word) ||
                     SizedOptionNamed(word) != nullptr;
  const bool option = word.size() > 1 && word[0] == '-';
  return (known ? "多余的选项 " : option ? "未知选项 " : "多余的参数 ") + Named(word);
}

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += " " + word;
  return line;
}

// The accepted form that the options name: the plain layout's with --raw,
// USB-ZIP's with --zip, else USB-HDD's.
const std::vector<std::string>& FormNamedBy(const std::vector<std::string>& options) {
  if (Contains(options, "--raw")) return RawFormatOptions();
  return Contains(options, "--zip") ? ZipFormatOptions() : HddFormatOptions();
}

// What is wrong with options of format that are none of the accepted
// forms: the first argument that no form takes, a size other than the
// form's, an option missing, or else their order.
std::string FormatOptionsProblem(const std::vector<std::string>& options) {
  if (options.empty()) return "format 后缺少选项";
  const std::vector<std::string>& form = FormNamedBy(options);
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string& option = options[i];
    const SizedOption* sized = SizedOptionNamed(option);
    if (!sized && !IsFlagOption(option)) return Unexpected(option);
    if (Contains(seen, option)) return "选项重复：" + option;
    if (!Contains(form, option)) return "--raw 不能与 " + option + " 同用";
    seen.push_back(option);
    if (!sized) continue;
    if (++i == options.size()) return option + " 后缺少大小";
    if (options[i] != sized->size)
      return "大小无效：" + Named(options[i]) + "（" + option + " 只接受 " + sized->size + "）";
  }
  for (const std::string& option : form)
    if (option.compare(0, 2, "--") == 0 && !Contains(seen, option)) return "缺少选项 " + option;
  return "选项顺序不对，应为 format" + Joined(form);
}

// What is wrong with a command line that ParseForm did not take.
std::string Problem(const std::vector<std::string>& args) {
  if (args.empty()) return "缺少设备和命令";
  if (args[0] == kListOption || args[0] == "--help") return Unexpected(args[1]);
  if (args[0].size() > 1 && args[0][0] == '-') return Unexpected(args[0]);
  if (args.size() == 1) return "设备 " + Named(args[0]) + " 后缺少命令（format、load 或 pack）";
  const std::string& verb = args[1];
  const std::vector<std::string> options(args.begin() + 2, args.end());
  if (verb == kFormatCommand) return FormatOptionsProblem(options);
  if (verb == kLoadCommand) {
    if (options.empty()) return "load 后缺少归档文件";
    return options[0].empty() ? "归档文件的路径是空的" : Unexpected(options[1]);
  }
  if (verb == kPackCommand) return Unexpected(options[0]);
  return "未知命令 " + Named(verb);
}

bool ParseForm(const std::vector<std::string>& args, CommandLine& command) {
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

}  // namespace

Status ParseCommandLine(const std::vector<std::string>& args, CommandLine& command) {
  if (ParseForm(args, command)) return Status::Ok();
  return Status::Fail(ExitCode::kUsage, Problem(args) + "。" + kUsageLine);
}

}  // namespace fbinst
