# Sources of the menu, help, about boxes and section picker: target_sources(observation ...) / target_sources(observation_ui ...).
target_sources(observation PRIVATE
  actionguards.cpp actionguards.h
  tfrmtjselect_sections.cpp tfrmtjselect_sections.h
)
target_sources(observation_ui PRIVATE
  windowdispatch.cpp windowdispatch.h
  tfrmtjselect.cpp tfrmtjselect.h
  tfrmabout.cpp tfrmabout.h
  tfrmabout_picture.cpp tfrmabout_picture.h
  tfrmaboutus.cpp tfrmaboutus.h
)
