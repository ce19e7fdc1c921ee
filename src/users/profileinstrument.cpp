#include "users/profileinstrument.h"

#include "base/useroptions.h"
#include "instrument/guitarmodel.h"
#include "users/user.h"

using namespace UserOptions;

void ApplyProfileInstrument(const TUser& user, GuitarModel& model)
{
    // The order matters: the mandolin takes the custom slots, which the
    // stored tuning then overwrites with the user's own strings.
    model.SetMandolin(user.GetBoolSetting(bMandolin));
    model.SetOption(GuitarModel::opBassStrings, user.GetIntSetting(iBassStrings));
    model.SetFlag(GuitarModel::flBass, user.GetBoolSetting(bBass));
    const std::string tuning = user.GetStringSetting(sTuning);
    if (!tuning.empty())
        model.SetTuningString(tuning);
    // The custom instrument put aside while the mandolin is shown.
    model.SetKeptCustom(user.GetStringSetting(sKeptCustom));
    model.SetFlag(GuitarModel::flCustom, user.GetBoolSetting(bCustom));
    model.SetFlag(GuitarModel::flHeadstockRight, user.GetBoolSetting(bHeadstockRight));
    model.SetFlag(GuitarModel::flFirstStringDown, user.GetBoolSetting(bFirstStringDown));
    model.SetFlag(GuitarModel::flNylon, user.GetBoolSetting(bNylon));
}
