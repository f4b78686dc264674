# Sources of task setup and recording: target_sources(observation ...) and target_sources(observation_ui ...).
