#include "worker_job.h"

#include "job_messages.h"
#include "preparation_controller.h"
#include "res/resource_ids.h"
#include "workspace_files.h"

namespace {

// Without the whole archive the script would format the disk and then fail
// to load it: the disk is left untouched instead. The archive is held until
// the script has ended, and let go before the report, after which the
// controller deletes it.
bool RunMake(IWorkerPorts& ports, int showState) {
  const HeldFile archive = ports.HoldResourceFile(g_strTempDir + kArchiveFileName,
                                                  IDR_BOOT_ARCHIVE, kPayloadResourceType);
  return archive && ports.RunScript(g_strTempDir + kMakeScriptFileName, g_strTempDir, showState);
}

}  // namespace

bool RunJob(IWorkerPorts& ports, int jobCode, int showState) {
  if (jobCode == JOB_MAKE) {
    const bool succeeded = RunMake(ports, showState);
    ports.SendJobDone(JOB_MAKE, succeeded ? JOB_SUCCEEDED : JOB_FAILED);
    return true;
  }
  if (jobCode == JOB_RESTORE) {
    const bool scriptSucceeded =
        ports.RunScript(g_strTempDir + kRestoreScriptFileName, g_strTempDir, showState);
    ports.PostJobDone(JOB_RESTORE, scriptSucceeded ? JOB_SUCCEEDED : JOB_FAILED);
    return true;
  }
  return false;
}
