# Sources of task setup and recording: target_sources(observation ...) and target_sources(observation_ui ...).
target_sources(observation PRIVATE
  tasksetup.cpp tasksetup.h
  taskrows.cpp taskrows.h
  overlapcheck.cpp overlapcheck.h
  sectioninfo.cpp sectioninfo.h
  entrycodes.cpp entrycodes.h
  recordstore.cpp recordstore.h
)
target_sources(observation_ui PRIVATE
  eventhook.h
  radiogroup.cpp radiogroup.h
  recordgridmodel.cpp recordgridmodel.h
  tfrmmain_records.cpp
  tfrmsetup.cpp tfrmsetup.h
  tfrmsetupsel.cpp tfrmsetupsel.h
)
