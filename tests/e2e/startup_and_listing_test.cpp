// What the user sees after start-up, and the target list's two modes.

#include "program_fixture.h"

using Entries = std::vector<std::string>;

TEST_F(ProgramTest, StartsWithTheRemovableDrivesAndTheHddMode) {
  Start();
  SaveScreenshot(Main(), "main-dialog");
  EXPECT_FALSE(Checked(IDC_PORTABLE_DISK));
  EXPECT_TRUE(Checked(IDC_RADIO_HDD));
  EXPECT_FALSE(Checked(IDC_RADIO_ZIP));
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(Main().ComboItem(IDC_TARGET_LIST).Entries(), Entries{"H:(USB可移动存储设备)"})
      << "only removable drives, never A:";
  // The prompt is the text of the list's own field and not one of its entries, so the list holds
  // one drive while the field still shows that nothing is chosen.
  EXPECT_EQ(Main().ComboItem(IDC_TARGET_LIST).Text(), "请选择USB可移动磁盘");
  EXPECT_TRUE(InTemp("fbinst.exe"));
}

TEST_F(ProgramTest, CheckBoxListsTheToolsDisksAndRefreshChangesThePrompt) {
  Start();
  Click(IDC_PORTABLE_DISK);
  const auto list = Main().ComboItem(IDC_TARGET_LIST);
  WaitForTargets({"(hd1): 524288 (256m)", "(hd2): 524288 (256m)"});
  list.WaitForText("请选择USB可移动磁盘");
  EXPECT_FALSE(InTemp("config.ini"));

  Click(IDC_REFRESH);
  // The same two disks stay listed after the refresh, so the changed prompt is the sign to wait
  // for.
  list.WaitForText("请选择可移动磁盘");
  EXPECT_EQ(list.Entries().size(), 2u);

  Click(IDC_PORTABLE_DISK);
  WaitForTargets({"H:(USB可移动存储设备)"});
  EXPECT_EQ(list.Text(), "请选择USB可移动磁盘");
}

TEST_F(ProgramTest, StartWithoutASelectionOnlyAsks) {
  Start();
  Click(IDC_START);
  EXPECT_EQ(AnswerMessageBox("message-no-target"), "请选择USB可移动磁盘!");
  // Looked for by the caption under which a normal job awaits its confirmation, and only once the
  // box has been answered.
  EXPECT_FALSE(m_program->Windows().FindDialog(kCaption).has_value())
      << "no confirmation dialog";
}
