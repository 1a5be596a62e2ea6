#pragma once
// The controller's texts. The build stores narrow literals in code page
// 936, so these are the exact bytes the user sees.

constexpr char kMessageCaption[] = "OrnakU盘启动盘制作工具";

constexpr char kTextNoTarget[] = "请选择USB可移动磁盘!";
constexpr char kTextJobStillRunning[] = "当前任务尚未完成,请稍候!";
constexpr char kTextSystemDisk[] = "不能选择系统所在的磁盘!";
constexpr char kTextToolUnavailable[] =
    "无法准备临时文件夹中的 fbinst.exe,请关闭正在使用它的程序后重试!";

constexpr char kStatusMaking[] = "正在制作请等待....";
constexpr char kStatusMakeSucceeded[] = "U盘系统制作成功！";
constexpr char kStatusMakeFailed[] = "U盘系统制作失败！";
constexpr char kMessageMakeSucceeded[] =
    "恭喜您,制作完成!【提示:部分U盘打开后提示格式化,请弹出U盘重新插入即可!】";
constexpr char kMessageMakeFailed[] =
    "制作失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!";

constexpr char kStatusRestoring[] = "正在还原U盘请等待....";
constexpr char kStatusRestoreSucceeded[] = "还原成功,请弹出U盘后重新插入!";
constexpr char kStatusRestoreFailed[] = "还原失败!";
constexpr char kMessageRestoreSucceeded[] = "恭喜您,还原成功!请弹出U盘重新插入即可!";
constexpr char kMessageRestoreFailed[] =
    "还原失败!请确认U盘已正确连接,并以管理员身份运行本程序后重试!";

// The restore's question names the target's list entry between these two.
constexpr char kQuestionRestoreBefore[] = "还原将删除“";
constexpr char kQuestionRestoreAfter[] = "”上的所有数据,且不可恢复,确定要还原吗？";
constexpr char kQuestionEndDuringJob[] =
    "磁盘操作尚未完成,现在退出可能导致U盘无法使用!确定要退出吗？";
// Between a failure's message and the formatting tool's reason.
constexpr char kReasonSeparator[] = "\r\n原因:";

constexpr char kPromptSelectUsbDisk[] = "请选择USB可移动磁盘";
constexpr char kPromptSelectDisk[] = "请选择可移动磁盘";
constexpr char kRemovableEntrySuffix[] = "(USB可移动存储设备)";
// In place of the disks when the tool may not open them: the program was
// not started as administrator. Names no disk, so it cannot be chosen.
constexpr char kEntryNeedsAdministrator[] =
    "需要管理员权限才能列出移动硬盘：请右键单击本程序，选择“以管理员身份运行”";
// The one entry of a tool listing that did not end in time; it names no
// disk, so it is never a target.
constexpr char kEntryListingTimedOut[] = "读取磁盘列表超时,请重新连接移动硬盘后点击刷新";

constexpr char kMessageNewVersion[] = "恭喜你,有新版本了..请点击下载";
