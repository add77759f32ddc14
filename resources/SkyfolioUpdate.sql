Placeholder: the update script with its block rules lands with the record stores.
