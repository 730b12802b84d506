#pragma once
// The weather report panel: when it opens it shows whether it is day or
// night, the kind of weather, the season and the temperature, as the sky has
// them at that moment. It does not follow later changes while it stays open.
#include "platform/object.h"
#include "platform/ui.h"

namespace ov {

class WeatherReport : public Component {
 public:
  Ref<SceneObject> TimeOfDay_Day, TimeOfDay_Night;
  Ref<SceneObject> Weather_ClearSky, Weather_Clouds, Weather_Fog, Weather_Snow, Weather_Rain, Weather_Storm;
  Ref<SceneObject> Season_Spring, Season_Summer, Season_Winter, Season_Autumn;
  Ref<Text> TemperatureText;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void clear(bool skipDestroyed);
  Ref<SceneObject>* weatherIndicator(const std::string& presetName);
  Ref<SceneObject>& seasonIndicator(const char* seasonName);
};

}  // namespace ov
