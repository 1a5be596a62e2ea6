#include "worker_job.h"

#include "job_messages.h"
#include "preparation_controller.h"
#include "res/resource_ids.h"
#include "workspace_files.h"

bool RunJob(IWorkerPorts& ports, int jobCode, int showState) {
  if (jobCode == JOB_MAKE) {
    // Without the whole archive the script would format the disk and then
    // fail to load it: the disk is left untouched instead.
    const bool succeeded =
        ports.WriteResourceToFile(g_strTempDir + kArchiveFileName, IDR_BOOT_ARCHIVE,
                                  kPayloadResourceType) &&
        ports.RunScript(g_strTempDir + kMakeScriptFileName, showState);
    ports.SendJobDone(JOB_MAKE, succeeded ? JOB_SUCCEEDED : JOB_FAILED);
    return true;
  }
  if (jobCode == JOB_RESTORE) {
    const bool scriptSucceeded =
        ports.RunScript(g_strTempDir + kRestoreScriptFileName, showState);
    ports.PostJobDone(JOB_RESTORE, scriptSucceeded ? JOB_SUCCEEDED : JOB_FAILED);
    return true;
  }
  return false;
}
