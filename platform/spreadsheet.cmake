# Sources of the spreadsheet (.xlsx) layer are added to the platform library here.
