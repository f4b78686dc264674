# Sources of the menu, help, about boxes and section picker: target_sources(observation ...) / target_sources(observation_ui ...).
