# The report templates generated at build time.
