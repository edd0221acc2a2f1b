"""The level scenes' pieces, shared parts and designs; tools/generate_level_scenes.py writes
them."""
